# One test file per room.
calc_add_test(runtime_test SOURCES runtime_test.cpp LIBS calc_runtime)
calc_add_test(currency_test SOURCES currency_test.cpp LIBS calc_trade)
calc_add_test(crafting_test SOURCES crafting_test.cpp LIBS calc_crafting)
calc_add_test(forms_test SOURCES forms_test.cpp LIBS calc_forms WIDGETS)
calc_add_test(window_test SOURCES window_test.cpp LIBS Unit1 WIDGETS)
calc_add_test(keyfilter_test SOURCES keyfilter_test.cpp LIBS calc_shell)
calc_add_test(filters_window_test SOURCES filters_window_test.cpp LIBS Unit1 WIDGETS)
