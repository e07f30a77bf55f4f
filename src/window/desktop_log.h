#pragma once
// The logging category of what the desktop back end reports failing and the clicker's page does not
// show: the program writes its messages to standard error as "lansha.desktop: ...".
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
