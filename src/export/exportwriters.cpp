#include "export/exportwriters.h"

void installExportWriters() {}
