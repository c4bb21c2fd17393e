// TextCaret: what the views read of the text editor to draw its caret, and the caret's drawing.
#pragma once

#include <string>

#include "geometry/Vector2.h"

class RefAPI;

// The edited text, when the editor edits one.
struct EditedText {
    Vector2 position;   // ground point of the text, m
    double angle = 0;   // about z, radians
    double size = 0.5;  // m
    std::wstring text;
    std::wstring face;  // empty: the renderer's default font
    bool bold = false, italic = false;
};

// The editor's state as the paints read it. Host thread only; written by the text editor.
struct TextCaret {
    bool active = false;
    bool editing = false;  // `edited` holds the text being edited
    EditedText edited;
    double angle = 0;         // the editor's own angle, for a new text, radians
    Vector2 newTextPosition;  // where a new text goes, m
    int caretIndex = 0;       // characters before the caret
    double size = 0.5;        // the editor's text size, m
};

extern TextCaret g_textCaret;

// Draws "_" in the selection colour after the characters before the caret, as the edited text places
// them, or at the new-text position; flushes the draw list first. Nothing without a renderer.
void DrawTextCaret(RefAPI* renderer, const TextCaret& caret);
