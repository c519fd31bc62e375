#pragma once
// One widget per template control, and the copy of a control's state into its widget.

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/DialogTemplate.h"
#include "panels/Controls.h"
#include "qt/DialogUnits.h"

namespace pendrel::qt {

// The template's font; families that look alike stand in where the face is not installed.
QFont DialogFont(const DialogTemplate& t);

// Creates the widget of `t` on `parent` at its place; objectName is the control id.
QWidget* CreateControlWidget(const ControlTemplate& t, const DialogBaseUnits& base, QWidget* parent);

// Shows `state` in `widget`; `textColour` is a Windows colour reference for the text, if any.
void MirrorControl(QWidget* widget, const ControlState& state, std::optional<std::uint32_t> textColour);

}  // namespace pendrel::qt
