#pragma once
// Runs an action whenever a widget gets a new size: for what is laid out by hand inside it.
#include <functional>

class QWidget;

namespace forms {

// The action lives as long as the widget.
void onResize(QWidget& watched, std::function<void()> action);

}  // namespace forms
