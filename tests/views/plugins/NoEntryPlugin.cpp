// NoEntryPlugin: a plug-in file that loads but has no "GetRefAPI" entry.
extern "C" __attribute__((visibility("default"))) int nxfake_NotARenderer() {
    return 0;
}
