#include "app/reports/CChildReport.h"

CChildReport::CChildReport(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}
