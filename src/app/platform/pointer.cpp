#include "platform/pointer.h"

#include <QApplication>
#include <QCursor>

namespace brv {

namespace {
bool busy = false;
}

void BusyPointer()
{
    // Repeated calls keep one busy pointer, so a single NormalPointer ends it.
    if (!busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        busy = true;
    }
}

void NormalPointer()
{
    if (busy) {
        QApplication::restoreOverrideCursor();
        busy = false;
    }
}

bool pointerIsBusy()
{
    return busy;
}

}  // namespace brv
