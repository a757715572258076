#pragma once

#include "tarnruntime.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// The host's window record: pointer-sized words, the third being the window's Qt widget.
struct AwinRecord
{
    void *host;
    void *handle;
    QWidget *widget;
};

// The type record of window-instance values (exported by the host's Qt API library).
extern "C" TARN_RUNTIME_EXPORT TarnTypeRecord AwinInst;
