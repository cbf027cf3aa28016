#include "app/reports/CChildPara.h"

CChildPara::CChildPara(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}
