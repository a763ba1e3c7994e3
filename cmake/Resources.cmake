# What ships beside the executable, in the build tree and in the installed tree:
#
#   NQ-42_diag_tool(.exe)
#   Resources/       every file of resources/ (the logo NQ42112.png, the end-user parameter file)
#   Resources/eeprom_usine.txt   the factory parameter file, in a factory build only
#   Resources/avrdude   on Linux, a link to the system's avrdude
#
# The program looks for its Resources folder beside its own executable, so the build tree
# runs as it is.

include(GNUInstallDirs)

set(NQ_RESOURCES_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/resources")
file(GLOB NQ_RESOURCE_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS
    "${NQ_RESOURCES_SOURCE_DIR}/*")

# The factory parameter file puts the program in factory mode by its mere presence, so it
# ships only when asked for.
option(NQ_FACTORY_BUILD "Ship the factory parameter file eeprom_usine.txt in the Resources folder" OFF)
set(_nq_factory_file "${NQ_RESOURCES_SOURCE_DIR}/factory/eeprom_usine.txt")
if(NQ_FACTORY_BUILD)
    message(STATUS "Factory build: Resources/eeprom_usine.txt ships")
    list(APPEND NQ_RESOURCE_FILES "${_nq_factory_file}")
endif()

if(UNIX AND NOT APPLE)
    find_program(NQ_AVRDUDE avrdude DOC "avrdude that the Resources folder links to")
    if(NQ_AVRDUDE)
        message(STATUS "Resources/avrdude links to ${NQ_AVRDUDE}")
    else()
        message(WARNING "avrdude was not found: the Resources folder gets no avrdude link, "
                        "so firmware programming will not work. Install avrdude "
                        "(apt-get install avrdude) and configure again.")
    endif()
endif()

# Copy the resources on every build (copy_if_different keeps it cheap), so a changed or
# new file in resources/ reaches the build tree without relinking the program; building
# nq42_diag_tool alone also lays out its Resources folder.
set(_nq_resources_out "$<TARGET_FILE_DIR:nq42_diag_tool>/Resources")
set(_nq_resources_commands
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_nq_resources_out}")
if(NQ_RESOURCE_FILES)
    list(APPEND _nq_resources_commands
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${NQ_RESOURCE_FILES} "${_nq_resources_out}")
endif()
if(NOT NQ_FACTORY_BUILD)
    # A factory build before this one must not leave the file behind.
    list(APPEND _nq_resources_commands
        COMMAND "${CMAKE_COMMAND}" -E rm -f "${_nq_resources_out}/eeprom_usine.txt")
endif()
if(NQ_AVRDUDE)
    list(APPEND _nq_resources_commands
        COMMAND "${CMAKE_COMMAND}" -E create_symlink "${NQ_AVRDUDE}" "${_nq_resources_out}/avrdude")
endif()
add_custom_target(nq42_resources ALL ${_nq_resources_commands}
    COMMENT "Resources folder beside NQ-42_diag_tool"
    VERBATIM)
add_dependencies(nq42_diag_tool nq42_resources)

# Installed tree: bin/NQ-42_diag_tool and bin/Resources/ beside it.
install(TARGETS nq42_diag_tool RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${NQ_RESOURCE_FILES} DESTINATION "${CMAKE_INSTALL_BINDIR}/Resources")
if(NQ_AVRDUDE)
    install(CODE "
        set(_nq_dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/Resources\")
        file(MAKE_DIRECTORY \"\${_nq_dest}\")
        message(STATUS \"Installing: \${_nq_dest}/avrdude -> ${NQ_AVRDUDE}\")
        file(CREATE_LINK \"${NQ_AVRDUDE}\" \"\${_nq_dest}/avrdude\" SYMBOLIC)
    ")
endif()

if(WIN32)
    # The resource script names the icon and the manifest by file name.
    set_property(SOURCE app/windows/NQ-42_diag_tool.rc APPEND PROPERTY
        INCLUDE_DIRECTORIES "${CMAKE_CURRENT_SOURCE_DIR}/app/windows")
    if(MSVC)
        # The manifest is embedded by the resource script; the linker must not add its own.
        target_link_options(nq42_diag_tool PRIVATE /MANIFEST:NO)
    endif()
    # Windows users get the Qt libraries and plug-ins beside the .exe (windeployqt).
    if(Qt6_VERSION VERSION_GREATER_EQUAL 6.5)
        qt_generate_deploy_app_script(TARGET nq42_diag_tool
            OUTPUT_SCRIPT _nq_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
    else()
        qt_generate_deploy_app_script(TARGET nq42_diag_tool
            FILENAME_VARIABLE _nq_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
    endif()
    install(SCRIPT "${_nq_deploy_script}")
endif()
