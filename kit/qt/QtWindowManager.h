// What the X window manager is told about the desktop services' windows beyond Qt's own hints.
#pragma once

class QWidget;

// A message box gets the close button alone: Qt's Motif hints already ask for that, but
// openbox keeps a minimise button on every dialog whatever they say and takes it away only
// from a torn-off menu or toolbar. Under openbox the box is therefore announced as a menu
// first (then as the dialog it is): title, move and close stay, minimise and maximise go.
// Elsewhere, and off X11, nothing changes. Call before the box is first shown.
void MarkMessageBoxWindow(QWidget& box);

// Raises a dialog and asks for the keyboard focus each time it is shown, above its owner
// (its transient-for) whichever way its command came: a window manager's focus-stealing
// rules must not leave it behind the main window.
void RaiseWhenShown(QWidget& dialog);
