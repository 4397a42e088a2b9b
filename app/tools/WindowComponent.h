// A component of the window by its object name, as the tools drive it.
#pragma once

#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace kestrin {

template <class Component>
Component& WindowComponent(const QWidget& window, const char* name) {
    auto* component = window.findChild<Component*>(QLatin1String(name));
    if (component == nullptr) {
        std::fprintf(stderr, "the window has no component %s\n", name);
        std::exit(1);
    }
    return *component;
}

}  // namespace kestrin
