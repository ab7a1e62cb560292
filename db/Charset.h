#pragma once

#include <QByteArray>
#include <QString>

// The connection character sets the layer speaks. NONE passes bytes unconverted; the
// stores' programs write them in code page 1252, so the layer reads and writes that.
enum class TCharset { Win1252, Utf8, None };

TCharset CharsetFromName(const QString& name);  // raises EDatabaseError when unsupported
QString CharsetName(TCharset cs);
unsigned CharsetId(TCharset cs);  // Firebird's character set number

// Firebird's numbers of the character sets the layer meets in columns and messages.
constexpr unsigned kCharsetIdNone = 0;
constexpr unsigned kCharsetIdOctets = 1;
constexpr unsigned kCharsetIdUtf8 = 4;
constexpr unsigned kCharsetIdWin1252 = 53;

// Encodes for the wire. A character the set cannot hold raises EConvertError naming it.
QByteArray EncodeText(const QString& text, TCharset cs);
QString DecodeText(const char* data, int length, TCharset cs);
