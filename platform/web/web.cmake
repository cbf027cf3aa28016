if(QUILLANE_GUI)
  # In place of the embedded browser control: pages shown, printed with the
  # page-setup header and footer, and saved, through the web engine.
  quillane_widget_part(widgets_web
    SOURCES Browser.cpp PageCodes.cpp PagePrinter.cpp PageSetup.cpp
    LIBS widgets_ui Qt6::WebEngineWidgets Qt6::PrintSupport Qt6::Pdf Qt6::Widgets engine_base engine_res)
endif()
