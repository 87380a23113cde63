#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Pictures made in the test, as the bytes of their files.
namespace TestPictures
{
// A red picture of 1 by 1, written by hand: Qt reads GIF but cannot write it.
QByteArray Gif();
// A blue picture of 3 by 2.
QByteArray Jpeg();
// A blue picture of 5 by 4.
QByteArray Bmp();
// A blue picture of 2 by 2, of a kind the program does not take.
QByteArray Png();
// A blue picture of that size, in that format ("JPG", "BMP").
QByteArray Encoded(const QSize &size, const char *format);
// Gif() written into the file path; the path.
QString GifFile(const QString &path);
}
