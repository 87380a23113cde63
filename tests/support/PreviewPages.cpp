#include "tests/support/PreviewPages.h"

#include "tests/support/PdfText.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QtTest>

QString PreviewPages(QWidget *preview, const QString &path)
{
    const auto *widget = preview ? preview->findChild<QPrintPreviewWidget *>() : nullptr;
    const auto *view = widget ? widget->findChild<QGraphicsView *>() : nullptr;
    if (!view || !view->scene()) {
        QTest::qFail("the window holds no print preview", __FILE__, __LINE__);
        return QString();
    }
    // The pages keep pictures of themselves; drawn from those, their text would be lost.
    QHash<QGraphicsItem *, QGraphicsItem::CacheMode> caches;
    for (QGraphicsItem *page : view->scene()->items()) {
        caches.insert(page, page->cacheMode());
        page->setCacheMode(QGraphicsItem::NoCache);
    }
    QPdfWriter pdf(path);
    // At the resolution of the screen, as the preview draws them: the pages' fonts are sized for it.
    pdf.setResolution(view->logicalDpiY());
    QPainter painter(&pdf);
    view->scene()->render(&painter);
    painter.end();
    for (auto cache = caches.cbegin(); cache != caches.cend(); ++cache)
        cache.key()->setCacheMode(cache.value());
    return PdfDrawnText(path);
}
