#pragma once
// The application's style, unchanged but for one detail of Qt's: every menu bar takes an icon
// for its overflow button, a PNG of Qt's own that Qt reads only after loading every image-format
// plugin (and the SVG library with one of them) to recognise it. This style reads it as the PNG
// it is, so that nothing the window does not need loads before it shows.

namespace pendrel::qt {

// Needs a QApplication; call before the first window is built.
void UseQuietStyle();

}  // namespace pendrel::qt
