#include "app/measure/CChildTest.h"

CChildTest::CChildTest(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

void CChildTest::SetExamer(int examerId)
{
    m_nExamerID = examerId;
}
