#pragma once

class QWidget;

namespace web {

// Makes `window` (a top-level widget not yet shown) ready for the web views it
// will hold. Where the window system offers OpenGL the views draw through it,
// and a window made without it is destroyed and made again when the first
// view appears: the window blanks for a moment and forgets its maximised state.
void MakeReadyForWebViews(QWidget* window);

} // namespace web
