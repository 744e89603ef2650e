// The section a WiX bundle (Burn) carries its container's description in, here with nothing in it.
[[gnu::section(".wixburn"), gnu::used]] const char wixBundleSection[16] = "wix bundle";
