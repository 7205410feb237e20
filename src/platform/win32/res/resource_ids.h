#pragma once

// Resource IDs shared by the resource script and the code; plain macros because the resource
// compiler reads this file too.
#define IDI_ZEMBREL 1
