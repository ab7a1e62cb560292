#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <vector>

#include "db/Charset.h"

// The process's entry to the Firebird client library, and a status object that turns
// every error into EDatabaseError with the library's own formatted text.
Firebird::IMaster* FbMaster();
Firebird::IUtil* FbUtil();

class TFbStatus {
public:
    // Texts the server puts in a status (trigger messages, names, values) arrive in the
    // connection's character set; before a connection exists, file names go as UTF-8.
    explicit TFbStatus(TCharset charset = TCharset::Utf8);
    ~TFbStatus();
    TFbStatus(const TFbStatus&) = delete;
    TFbStatus& operator=(const TFbStatus&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &FWrapper; }
    bool Failed() const;
    // The formatted status, without the lines that only locate the tool's own blocks.
    QString Text() const;
    std::vector<long> Codes() const;
    long ConcurrentTransaction() const;
    // Raises EDatabaseError with the formatted status when the last call failed.
    void Check();

private:
    Firebird::IStatus* FStatus;
    Firebird::CheckStatusWrapper FWrapper;
    TCharset FCharset;
};

// Reference-counted interfaces are released; disposable ones are disposed.
template <class T>
void FbRelease(T* p)
{
    p->release();
}
inline void FbRelease(Firebird::IXpbBuilder* p)
{
    p->dispose();
}

// Gives an interface back to the client library on scope exit.
template <class T>
class TFbRef {
public:
    explicit TFbRef(T* p = nullptr) : FPtr(p) {}
    ~TFbRef() { reset(); }
    TFbRef(const TFbRef&) = delete;
    TFbRef& operator=(const TFbRef&) = delete;
    TFbRef(TFbRef&& o) noexcept : FPtr(o.FPtr) { o.FPtr = nullptr; }
    TFbRef& operator=(TFbRef&& o) noexcept
    {
        if (this != &o) {
            reset();
            FPtr = o.FPtr;
            o.FPtr = nullptr;
        }
        return *this;
    }
    T* get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    T* release()
    {
        T* p = FPtr;
        FPtr = nullptr;
        return p;
    }
    void reset(T* p = nullptr)
    {
        if (FPtr)
            FbRelease(FPtr);
        FPtr = p;
    }

private:
    T* FPtr;
};
