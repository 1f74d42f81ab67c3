// quorvel.exe: the window program on Windows.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "win32/form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Active Accessibility's annotations name the fields for screen readers.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int status = 1;
  {
    quorvel::win32::Form1 form(instance);
    if (form.Create(show)) status = form.Run();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
