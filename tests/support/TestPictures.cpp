/*
 * Makes small pictures in memory. Encoded fills a blue image and saves it through a QBuffer in the
 * named format; Jpeg, Bmp and Png call it with fixed sizes. Gif returns fixed bytes, and GifFile
 * writes them to a path.
 */
#include "tests/support/TestPictures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace TestPictures
{
QByteArray Encoded(const QSize &size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format Qt cannot write makes save fail and leaves the bytes empty.
    image.save(&buffer, format);
    return bytes;
}

QByteArray Gif()
{
    return QByteArray::fromHex("474946383961010001008000" "00ff000000000021f90400000000002c00000000010001000002024401003b");
}

QByteArray Jpeg()
{
    return Encoded({3, 2}, "JPG");
}

QByteArray Bmp()
{
    return Encoded({5, 4}, "BMP");
}

QByteArray Png()
{
    return Encoded({2, 2}, "PNG");
}

QString GifFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(Gif());
    return path;
}
}
