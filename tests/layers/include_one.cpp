// One header, named by the case that builds this file, included as a source of its room would.
#include ZEMBREL_INCLUDED
