// Helpers for windows that build their control trees in code.
#pragma once

#include <memory>

#include "UIContainer.h"

// Hands a control to a container, which owns it from then on. Null when the container refuses
// it (then the control is destroyed here).
template <class T>
T* AddTo(IContainerUI* parent, std::unique_ptr<T> control) {
    T* p = control.get();
    if (!parent->Add(p)) return nullptr;
    (void)control.release();
    return p;
}

// A new control of class T with its default settings, added to a container.
template <class T>
T* AddNew(IContainerUI* parent) {
    return AddTo(parent, std::make_unique<T>());
}

// A copy of a model control with all the settings it has now, added to a container.
template <class T>
T* AddCopy(IContainerUI* parent, const T* model) {
    return static_cast<T*>(AddTo(parent, model->Clone()));
}
