#pragma once
// Text crosses the database and INI files as code page 949 bytes. glibc iconv
// does the conversion; Qt's "CP949" is IBM's table, not the one we need.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace platform {

// Unicode -> code page 949. A character the code page lacks becomes "?": text that
// must arrive as it is (the database's) is checked with Cp949Lacks first.
QByteArray ToCp949(const QString& text);
// The characters of `text` that code page 949 lacks, each once, in the order they
// first stand (a surrogate pair is one character); empty when it holds them all.
QStringList Cp949Lacks(const QString& text);
// The characters of `text` that code page 949 holds, in order (Cp949Lacks taken out).
QString Cp949Only(const QString& text);
// Code page 949 -> Unicode. Invalid bytes become U+FFFD.
QString FromCp949(const QByteArray& bytes);
QString FromCp949(const char* data, size_t len);
// Code page 949 -> UTF-8, appended to `out`: the same characters FromCp949 gives,
// without a QString in between (bulk loads of database text).
void AppendCp949AsUtf8(std::string& out, const char* data, size_t len);
// Byte length of the text in code page 949 (Hangul syllable = 2).
int Cp949Len(const QString& text);
// Byte length of one character (1 or 2; characters the code page lacks count 1, as "?").
int Cp949CharLen(QChar ch);

}  // namespace platform
