/*
 * Records calls to the product editors as lines of text while it lives. It takes the place of the
 * current editors through Replace on construction and puts the earlier ones back when destroyed.
 */
#include "tests/support/RecordingEditors.h"

RecordingEditors::RecordingEditors() : previous(Replace(this))
{
}

RecordingEditors::~RecordingEditors()
{
    Replace(previous);
}

void RecordingEditors::Record(const QString &editor, int productId, int mode, const QString &shownName)
{
    // Product 12 in mode 1 reads "product 12 1", and "product 12 1 Villa" when a shown name is
    // given.
    const QString call = QString("%1 %2 %3").arg(editor).arg(productId).arg(mode);
    calls << (shownName.isEmpty() ? call : call + " " + shownName);
}

void RecordingEditors::ShowProductDetails(int productId, int mode, const QString &shownName)
{
    Record("product", productId, mode, shownName);
}

void RecordingEditors::ShowOwnerDetails(int productId, int mode, const QString &shownName)
{
    Record("owner", productId, mode, shownName);
}

void RecordingEditors::ShowProductImages(int productId, int mode, const QString &shownName)
{
    Record("images", productId, mode, shownName);
}

void RecordingEditors::PrintProductDetails(int productId, bool isMain, int source)
{
    calls << QString("print %1 %2 %3").arg(productId).arg(isMain).arg(source);
}
