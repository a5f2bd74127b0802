#pragma once

// Installs the HTML and CSV list writers into the print window's writer
// registry (start- and result-list files, team and relay files). Called once at
// start-up.
void installExportWriters();
