// TextEditor: the library's one in-place editor, through which the host types into a text in a view.
#pragma once

#include "geometry/RefPtr.h"
#include "geometry/Vector2.h"
#include "geometry/Vector4.h"
#include "scene/HText.h"

class RefAPI;
class SceneManagerBase;
class Simulation;
class ViewCamera;

// Module-level state: the settings survive a new simulation, the edited text does not. Every change is
// published to the views' caret (g_textCaret). Host thread only.
class TextEditor {
public:
    static constexpr double kDefaultSize = 0.5;  // m

    // Keys of PushChar.
    enum Key { kLeft = 0, kRight = 1, kHome = 2, kEnd = 3, kBackspace = 4, kDelete = 5 };

    // Starts editing at the window point (x, y) of the view with this camera: 0 for a new text (textId
    // < 0 or no simulation); the caret index when the click hits the text of that id, which becomes the
    // edited one; -1, and the editor inactive, when it misses or there is no such text.
    int Init(const ViewCamera& camera, RefAPI* renderer, Simulation* simulation, int textId, double x,
             double y);
    // Makes the first enabled text of the id the edited one, caret 0; false when there is none.
    bool SelectObject(Simulation* simulation, int textId);
    // Only while active: the origin of the next line, one text height below; the edited text is let go.
    void NewLine(double* x, double* y);
    void Done();
    // Moves the caret or edits the edited text at it; the caret index, or -1 while no text is edited.
    int PushChar(int key, int character);

    // The editor lets go of the text when it goes (and becomes inactive).
    void Forget(const HText* text);
    // The same for a text of a manager that goes.
    void ForgetManager(const SceneManagerBase* manager);
    // Writes the state to the views' caret; the texts' exports call it after a change.
    void Publish() const;

    bool IsActive() const { return active; }
    const HText* GetEdited() const { return edited.Get(); }
    int GetCaret() const { return caret; }

    double size = kDefaultSize;
    double angle = 0;
    Vector2 origin;
    bool bold = false, italic = false;
    Vector4 color{0, 0, 0, 0};
    wchar_t face[HText::kFaceCapacity] = {};

private:
    void Release();
    void TakeSettings(const HText& text);

    bool active = false;
    RefPtr<HText> edited;
    int caret = 0;
};

extern TextEditor g_textEditor;
