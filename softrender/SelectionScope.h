// SelectionScope: a pen and brush selected into a context for a while.
#pragma once

#include "platform/Dc.h"

// Selects a pen and brush and puts the old ones back when it ends, also when drawing fails.
struct SelectionScope {
    plat::Dc& dc;
    plat::Pen oldPen;
    plat::Brush oldBrush;

    SelectionScope(plat::Dc& dc_, const plat::Pen& pen, const plat::Brush& brush)
        : dc(dc_), oldPen(dc_.SelectPen(pen)), oldBrush(dc_.SelectBrush(brush)) {}
    ~SelectionScope() {
        dc.SelectPen(oldPen);
        dc.SelectBrush(oldBrush);
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;
};
