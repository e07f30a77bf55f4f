# Writes the window's form as plain Qt: the program's edit box and label (promoted in the form) become
# the QLineEdit and QLabel they extend, and the properties only the program's classes have become
# dynamic properties, which uic sets without calling anything of ours.
# cmake -DFORM=<Unit1.ui> -DOUTPUT=<plain .ui> -P plain_form.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${FORM} form)
string(REPLACE "class=\"forms::Edit\"" "class=\"QLineEdit\"" form "${form}")
string(REPLACE "class=\"forms::Label\"" "class=\"QLabel\"" form "${form}")
string(REGEX REPLACE "<customwidgets>.*</customwidgets>" "" form "${form}")
foreach(property autoSize lengthLimit)
  string(REPLACE "<property name=\"${property}\">" "<property name=\"${property}\" stdset=\"0\">" form "${form}")
endforeach()
if(form MATCHES "forms::")
  message(FATAL_ERROR "${FORM} names a class of the program that plain_form.cmake does not replace")
endif()
file(WRITE ${OUTPUT}.new "${form}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
