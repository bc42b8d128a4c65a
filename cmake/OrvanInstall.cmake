# Where the installed program's files land (GNU layout under the prefix) and the .deb CPack
# builds from them. The build folder keeps its own layout: everything beside the program in bin/.
include(GNUInstallDirs)

# One name for the desktop entry, the icon and the AppStream metainfo, so that the desktop ties
# them together.
set(ORVAN_APP_ID org.orvan.Orvan)
# The shipped layouts and skins; an installed program finds them at ../share/orvan from its own
# folder.
set(ORVAN_INSTALL_SHAREDIR ${CMAKE_INSTALL_DATADIR}/orvan)
# Named after the package, which is lower case, not after the project.
set(ORVAN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orvan)

# Qt comes from the system, so an installed program needs no search path of its own; and one
# pointing into a build folder must never reach a package.
set(CMAKE_SKIP_INSTALL_RPATH ON)
# Folders made on install are 0755 whatever the umask of whoever builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Every program the package installs, each with its manual page docs/man/<program>.1. A new tool
# is one more name here; a name whose target is not built (yet) is passed over.
set(ORVAN_PROGRAMS orvan orvan-report orvan-export orvan-migrate orvan-print orvan-backup)

# Called at the end of the top CMakeLists.txt, once every program's target exists.
function(orvan_install)
    find_program(ORVAN_GZIP gzip REQUIRED)
    set(pages "")
    set(docs "")
    foreach(program IN LISTS ORVAN_PROGRAMS)
        if(NOT TARGET ${program})
            continue()
        endif()
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
        # A program without its page is caught by scripts/package-check.sh, not here, so that a
        # new tool builds before its page is written.
        set(page ${PROJECT_SOURCE_DIR}/docs/man/${program}.1)
        if(EXISTS ${page})
            _orvan_gzip(${page} ${CMAKE_BINARY_DIR}/man/${program}.1 pages)
        endif()
    endforeach()

    # Debian wants the changelog of a package without a Debian revision as changelog.gz.
    _orvan_gzip(${PROJECT_SOURCE_DIR}/resources/debian/changelog
        ${CMAKE_BINARY_DIR}/doc/changelog docs)
    add_custom_target(compressed_docs ALL DEPENDS ${pages} ${docs})
    install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${docs} ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${ORVAN_INSTALL_DOCDIR})
    # The nightly timer ships as an example, not as an enabled unit: it needs the user's own
    # password file and company, and a user unit in the package would run for every account.
    install(FILES ${PROJECT_SOURCE_DIR}/resources/systemd/orvan-nightly.service
        ${PROJECT_SOURCE_DIR}/resources/systemd/orvan-nightly.timer
        DESTINATION ${ORVAN_INSTALL_DOCDIR}/examples)

    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/layouts/
        DESTINATION ${ORVAN_INSTALL_SHAREDIR} FILES_MATCHING PATTERN "*.rpt")
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/skins
        DESTINATION ${ORVAN_INSTALL_SHAREDIR})

    install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${ORVAN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${ORVAN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endfunction()

# The copy of <source> at <copy>, compressed to <copy>.gz the way Debian wants: best
# compression, and neither the file's name nor its time inside, so that the same page always
# makes the same bytes. The .gz file is appended to the list named by <list>.
function(_orvan_gzip source copy list)
    add_custom_command(OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${ORVAN_GZIP} -9nf ${copy}
        DEPENDS ${source}
        VERBATIM)
    set(${list} ${${list}} ${copy}.gz PARENT_SCOPE)
endfunction()

set(CPACK_PACKAGE_NAME orvan)
set(CPACK_PACKAGE_VENDOR "The Orvan developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvan maintainers <maintainers@orvan.example>"
    CACHE STRING "The maintainer a package names")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "restaurant counter billing")
# Debian shows the long description as written: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orvan bills a restaurant's tables at the counter: running orders per table,\n"
    "numbered bills with tax, discount and add-on charge, printing on page and\n"
    "receipt printers, kitchen tickets, bill correction with an audit trail,\n"
    "receipts against credit bills, masters, reports and exports to the Tally and\n"
    "Ledgra accounting products.\n"
    "\n"
    "Each company keeps its data in one SQLite file, or on a PostgreSQL server\n"
    "where several counters share one company. The command-line tools\n"
    "orvan-report, orvan-export, orvan-migrate, orvan-print and orvan-backup serve\n"
    "nightly jobs and need no display; example systemd user units run the nightly\n"
    "backup and the day's sale report.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SQL drivers as plug-ins, which dpkg-shlibdeps cannot see. SQLite is where every
# company starts; a server is for restaurants with several counters. xdg-email mails a report.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-psql, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
