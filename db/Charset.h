#pragma once

#include <QByteArray>
#include <QString>

// The connection character sets the layer speaks.
enum class TCharset { Win1252, Utf8 };

TCharset CharsetFromName(const QString& name);   // raises EDatabaseError when unsupported
QString CharsetName(TCharset cs);
int CharsetId(TCharset cs);                      // Firebird's character set number

// Encodes for the wire. A character the set cannot hold raises EConvertError naming it.
QByteArray EncodeText(const QString& text, TCharset cs);
QString DecodeText(const char* data, int length, TCharset cs);
