/*
 * Holds the record that loading fills and the dialog edits.
 */
#include "settings/saver_settings.h"

SaverSettingsRecord SaverSettings;
