#include "tests/support/RecordingEditors.h"

RecordingEditors::RecordingEditors() : previous(Replace(this))
{
}

RecordingEditors::~RecordingEditors()
{
    Replace(previous);
}

void RecordingEditors::ShowProductDetails(int productId, int mode)
{
    calls << QString("product %1 %2").arg(productId).arg(mode);
}

void RecordingEditors::ShowOwnerDetails(int productId, int mode)
{
    calls << QString("owner %1 %2").arg(productId).arg(mode);
}

void RecordingEditors::ShowProductImages(int productId, int mode)
{
    calls << QString("images %1 %2").arg(productId).arg(mode);
}

void RecordingEditors::PrintProductDetails(int productId, bool isMain, int source)
{
    calls << QString("print %1 %2 %3").arg(productId).arg(isMain).arg(source);
}
