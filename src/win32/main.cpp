// quorvel.exe: the window program on Windows.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include "win32/form1.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*command_line*/, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  // Active Accessibility's annotations name the fields for screen readers.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  int status = 1;
  {
    quorvel::win32::Form1 form(instance);
    if (form.Create(show)) {
      // A replies file named on the command line is offered by the first computation.
      int count = 0;
      if (LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count > 1) form.OpenReplies(args[1]);
        LocalFree(args);
      }
      status = form.Run();
    }
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
