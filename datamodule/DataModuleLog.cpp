/*
 * Defines the logging category, with info as its default minimum level.
 */
#include "DataModuleLog.h"

Q_LOGGING_CATEGORY(lcVornDataModule, "vorn.datamodule", QtInfoMsg)
