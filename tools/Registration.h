#pragma once
// Registers the developer tools' component types: Zorvan_IconCreator, Zorvan_ScreenShotManager
// and ToastMessage. Safe to call more than once.
void RegisterToolComponents();
