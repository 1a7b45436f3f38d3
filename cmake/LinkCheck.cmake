# The link graph of the project's libraries follows cmake/Layers.txt: a
# library links only libraries of lower folders (a folder's forms library
# links its own engine too), an engine library links no forms library, the
# graph has no cycle, and no engine library reaches Qt Widgets except those
# named in VELBO_WIDGET_ENGINES, other than through them. Checked when the project is configured.

# Engines that work on the control models, which share their libraries with
# the views in platform/: velbo_controls (the intrinsic controls, list views
# and elastic panes of platform/forms, listview and panes), velbo_grids and
# velbo_io (the grid model of platform/grid). They link Qt Widgets through
# those libraries only; their files include the model headers, never a widget
# header (tests/layering/tst_engine_widgets). An engine that only uses their
# models (the goods engine's grid rows) is not one of them: it may not link
# Qt Widgets itself.
set(VELBO_WIDGET_ENGINES velbo_controls velbo_grids velbo_io)
# Folders whose engines may not reach Qt Widgets (platform/ is the widget
# layer); tests/layering checks the includes of the same folders.
set(VELBO_ENGINE_FOLDERS core security lookup controls grids trees records goods bills reports io designers browse
    verticals accounts)

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt _velbo_layer_lines)
set(_velbo_layer 0)
foreach(line IN LISTS _velbo_layer_lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" folders "${line}")
  foreach(f IN LISTS folders)
    string(REGEX REPLACE "^@" "" f "${f}")
    string(REPLACE "/" "_" key "${f}")
    set(_velbo_layer_of_${key} ${_velbo_layer})
  endforeach()
  math(EXPR _velbo_layer "${_velbo_layer} + 1")
endforeach()

# The folder of a library (where it is defined) and whether it is the forms
# library of its folder (named <engine>_forms).
function(_velbo_place target out_folder out_forms)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set(forms FALSE)
  string(REGEX REPLACE "_forms$" "" engine "${target}")
  get_property(libraries GLOBAL PROPERTY VELBO_LIBRARIES)
  if(NOT engine STREQUAL target AND engine IN_LIST libraries)
    set(forms TRUE)
    # A forms folder listed on a line of its own has that line's layer.
    string(REPLACE "/" "_" forms_key "${rel}/forms")
    if(DEFINED _velbo_layer_of_${forms_key})
      set(rel "${rel}/forms")
    endif()
  endif()
  set(${out_folder} ${rel} PARENT_SCOPE)
  set(${out_forms} ${forms} PARENT_SCOPE)
endfunction()

function(_velbo_direct_libs target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(libs ${target} LINK_LIBRARIES)
  endif()
  if(NOT libs)
    set(libs "")
  endif()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Depth-first walk: fails on a cycle, records whether Qt Widgets is reached.
function(_velbo_walk target path)
  if(target IN_LIST path)
    list(APPEND path ${target})
    string(REPLACE ";" " -> " shown "${path}")
    message(FATAL_ERROR "Link cycle: ${shown}")
  endif()
  get_property(done GLOBAL PROPERTY _velbo_walked_${target} SET)
  if(done)
    return()
  endif()
  list(APPEND path ${target})
  set(widgets FALSE)
  _velbo_direct_libs(${target} libs)
  foreach(lib IN LISTS libs)
    if(lib STREQUAL "Qt6::Widgets" OR lib STREQUAL "Qt6::PrintSupport")
      set(widgets TRUE)
    elseif(lib MATCHES "^velbo_" AND TARGET ${lib})
      _velbo_walk(${lib} "${path}")
      get_property(w GLOBAL PROPERTY _velbo_widgets_${lib})
      # The model engines bring the widgets their models share a target with;
      # an engine above them may use the models.
      if(w AND NOT lib IN_LIST VELBO_WIDGET_ENGINES)
        set(widgets TRUE)
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _velbo_widgets_${target} ${widgets})
  set_property(GLOBAL PROPERTY _velbo_walked_${target} TRUE)
endfunction()

function(velbo_check_links)
  get_property(targets GLOBAL PROPERTY VELBO_LIBRARIES)
  set(problems "")
  foreach(t IN LISTS targets)
    _velbo_walk(${t} "")
    _velbo_place(${t} folder forms)
    string(REPLACE "/" "_" key "${folder}")
    if(NOT DEFINED _velbo_layer_of_${key})
      continue()
    endif()
    set(layer ${_velbo_layer_of_${key}})
    _velbo_direct_libs(${t} libs)
    foreach(lib IN LISTS libs)
      if(NOT lib MATCHES "^velbo_" OR NOT TARGET ${lib})
        continue()
      endif()
      _velbo_place(${lib} lib_folder lib_forms)
      string(REPLACE "/" "_" lib_key "${lib_folder}")
      set(lib_layer ${_velbo_layer_of_${lib_key}})
      if(lib_forms AND NOT forms AND NOT folder MATCHES "^(shell|app)$")
        list(APPEND problems "${t} is an engine library and links the forms library ${lib}")
      elseif(lib_folder STREQUAL folder)
        if(lib_forms AND NOT forms)
          list(APPEND problems "${t} links its own forms library ${lib}")
        endif()
      elseif(NOT lib_layer LESS layer)
        list(APPEND problems "${t} (${folder}) links ${lib} (${lib_folder}), which is not below it")
      endif()
    endforeach()
    get_property(w GLOBAL PROPERTY _velbo_widgets_${t})
    if(w AND NOT forms AND folder IN_LIST VELBO_ENGINE_FOLDERS AND NOT t IN_LIST VELBO_WIDGET_ENGINES)
      list(APPEND problems "${t} is an engine library and reaches Qt Widgets")
    endif()
  endforeach()
  if(problems)
    string(REPLACE ";" "\n  " shown "${problems}")
    message(FATAL_ERROR "The link graph breaks the folder order of cmake/Layers.txt:\n  ${shown}")
  endif()
endfunction()

velbo_check_links()
