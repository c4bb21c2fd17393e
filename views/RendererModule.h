// RendererModule: a loaded renderer plug-in and its interface; the two plug-in records and the current
// renderer g_renderer.
#pragma once

#include <string>

#include "platform/Module.h"
#include "refapi.h"

// One plug-in slot: the loaded module (null when none) and the renderer it handed out (null when none).
// Plug-ins are taken only from the plug-in folder, by absolute path. Host thread only.
class RendererModule {
public:
    RendererModule() = default;
    RendererModule(const RendererModule&) = delete;
    RendererModule& operator=(const RendererModule&) = delete;
    // At library unload: anything still loaded is released.
    ~RendererModule() { Load(nullptr); }

    // Frees the module loaded before; then, with a name ("pelwick.dll", "pelgrom.dll"), loads that
    // plug-in from the plug-in folder and takes its renderer from its "GetRefAPI" entry. A file that
    // cannot be loaded logs "... DLL loading failed: <name>"; a module without a working entry logs
    // "... DLL GetRefAPI failed: <name>" and stays loaded without an interface. Returns the interface.
    RefAPI* Load(const wchar_t* name);

    plat::ModuleHandle module = nullptr;
    RefAPI* api = nullptr;
};

// The software renderer pelwick, always loaded by the first view.
extern RendererModule g_swRendererModule;
// The optional hardware renderer pelgrom. Its interface field is the current renderer itself: pelgrom's
// renderer while pelgrom is in use, else pelwick's with no module loaded here.
extern RendererModule g_glRendererModule;
// The renderer every drawing function receives; null while none is loaded. Unloading g_glRendererModule
// clears it.
extern RefAPI*& g_renderer;

// The folder the plug-ins are loaded from, with a trailing '/': by default that of the module holding
// this code (libnadrix.so for a host). Programs that link the engine itself set the folder of their
// plug-ins; an empty folder restores the default.
std::wstring PluginDirectory();
void SetPluginDirectory(const std::wstring& folder);

// Whether the renderer is there and can draw.
bool IsRendererReady(const RefAPI* renderer);

// A new simulation drops the images its predecessor left in the current renderer's cache.
void PurgeRendererImages();
