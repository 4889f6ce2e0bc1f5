#pragma once

// Writes the browser-control feature values for this executable into those
// feature keys that exist; a missing key is not created. Nothing is reported.
void SetBrowserFeatureControl();
