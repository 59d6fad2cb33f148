/*
 * Usage: pinpad [d3d9]
 *
 * Asks for a PIN on a machine that has the applet and the protected path. With "d3d9" the library uses
 * Direct3D 9Ex even where Direct3D 11 would serve.
 */
#include <string.h>
#include <windows.h>

#include "dialog.h"
#include "jexQiv.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char* arguments, int show) {
  (void)instance, (void)previous, (void)show;
  RunPinDialog(strcmp(arguments, "d3d9") == 0 ? QIV_LOAD_D3D9 : QIV_LOAD_DEFAULT);
  return 0;
}
