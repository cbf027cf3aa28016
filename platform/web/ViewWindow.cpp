#include "platform/web/ViewWindow.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

namespace web {

void MakeReadyForWebViews(QWidget* window)
{
    // A hidden OpenGL child has the window made for OpenGL from the start.
    if (const QOpenGLContext* shared = QOpenGLContext::globalShareContext(); shared && shared->isValid())
        (new QOpenGLWidget(window))->hide();
}

} // namespace web
