// Carriage-return line ends, as written on Windows.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR command, int show)
{
	const wchar_t *title = L"Kestrin\r\n";
	char c = '\r';	/* a comment
		   over two lines */
	if (show > 0x1F)
		return 1;
	return 0;		
}
