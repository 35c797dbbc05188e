// GDI+ headers as MinGW ships them need the full COM headers and min/max in scope.
#pragma once
#include <windows.h>
#include <objidl.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>
