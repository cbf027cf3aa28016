if(QUILLANE_GUI)
  # Printing hands the page's own PDF, with the header and footer laid over
  # each page by the PDF library, to the print server or to a file.
  find_package(Cups REQUIRED GLOBAL)
  pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET GLOBAL libqpdf)
  # In place of the embedded browser control: pages shown, printed with the
  # page-setup header and footer, and saved, through the web engine.
  quillane_widget_part(widgets_web
    SOURCES Browser.cpp KeptPaper.cpp PageBands.cpp PageCodes.cpp PageOverlay.cpp PagePrinter.cpp PageSetup.cpp PrintJob.cpp ViewWindow.cpp
    LIBS widgets_ui Qt6::WebEngineWidgets Qt6::OpenGLWidgets Qt6::PrintSupport Qt6::Pdf Qt6::Widgets Cups::Cups PkgConfig::QPDF
         engine_base)
  # The PDF library's smart pointers are the standard ones.
  target_compile_definitions(widgets_web PRIVATE POINTERHOLDER_TRANSITION=4)
endif()
