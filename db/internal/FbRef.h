#pragma once

// Owning references to the client library's interfaces. Without the library's headers,
// so that a class of the layer can hold one by value.
namespace Firebird {
class IAttachment;
class IBlob;
class IResultSet;
class IService;
class IStatement;
class ITransaction;
class IXpbBuilder;
}  // namespace Firebird

class TFbStatus;

// Reference-counted interfaces are released; disposable ones are disposed.
template <class T>
void FbRelease(T* p)
{
    p->release();
}
void FbRelease(Firebird::IXpbBuilder* p);

// Ends on the server what the interface stands for: a cursor (IResultSet) or blob closed,
// a statement freed, an attachment or service detached, a transaction rolled back. Success
// also gives the interface back; on failure (the connection is most likely gone) it is
// released all the same, and the status keeps the error for the caller to raise or ignore.
template <class T>
void FbEnd(T* p, TFbStatus& status);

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
    // FbEnd; the reference is empty afterwards, whatever the server answered.
    void End(TFbStatus& status)
    {
        if (FPtr)
            FbEnd(release(), status);
    }

private:
    T* FPtr;
};
