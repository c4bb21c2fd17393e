// The plug-in's entry: its one renderer object, made when the module is loaded.
#include "softrender/SoftwareRenderer.h"

namespace {

SoftwareRenderer renderer;

}  // namespace

extern "C" __attribute__((visibility("default"))) RefAPI* GetRefAPI() { return &renderer; }
