;;; eglot_client.el --- Emacs with Eglot as the client of brelvane-lsp  -*- lexical-binding: t -*-

;; For a file with LF and one with CR LF breaks: change a few lines (ranged
;; didChange), pick each Brelvane action through Eglot's own code action
;; command, save, and compare the saved file with brelvane-cli's output for
;; the same lines; a failing block offers no generating action.
;; Run: emacs -Q --batch -l eglot_client.el, with BRELVANE_LSP, BRELVANE_CLI
;; and TEST_FOLDER in the environment.

(require 'package)
(package-initialize)
(require 'eglot)
(require 'cl-lib)

(defvar brelvane-server (getenv "BRELVANE_LSP"))
(defvar brelvane-cli (getenv "BRELVANE_CLI"))
(defvar brelvane-folder (file-name-as-directory (getenv "TEST_FOLDER")))
(defvar brelvane-failures 0)

(add-to-list 'eglot-server-programs `((c-mode c++-mode) . (,brelvane-server)))
(setq eglot-autoreconnect nil
      eglot-sync-connect t
      eglot-send-changes-idle-time 0)

(defun brelvane-check (holds message &rest arguments)
  (unless holds
    (setq brelvane-failures (1+ brelvane-failures))
    (message "FAIL: %s" (apply #'format message arguments))))

(defconst brelvane-original
  '("// 𝄞 Déclarations" "#pragma once" "" "int  Count;" "TStrings * Items;"
    "char **𝄞Buf;" "unsigned int Size" "// fin 𝄞"))

(defconst brelvane-titles
  '((builder . "Générer la classe TSample (C++Builder)")
    (standard . "Générer la classe TSample (Standard)")
    (cleaned . "Nettoyer les déclarations")))

(defun brelvane-read-bytes (path)
  (with-temp-buffer
    (set-buffer-multibyte nil)
    (insert-file-contents-literally path)
    (buffer-string)))

(defun brelvane-write-bytes (path text)
  (let ((coding-system-for-write 'utf-8-unix))
    (with-temp-file path (insert text))))

(defun brelvane-join (lines separator)
  (mapconcat (lambda (line) (concat line separator)) lines ""))

(defun brelvane-cli-output (lines action separator)
  "brelvane-cli's output for LINES, as bytes."
  (let ((declarations (concat brelvane-folder "declarations.txt")))
    (brelvane-write-bytes declarations (brelvane-join lines separator))
    (with-temp-buffer
      (set-buffer-multibyte nil)
      (let* ((coding-system-for-read 'binary)
             (code (apply #'call-process brelvane-cli nil t nil
                          (append (list "--class" "TSample" "--eol"
                                        (if (equal separator "\r\n") "crlf" "lf"))
                                  (if (eq action 'cleaned) '("--cleaned")
                                    (list "--style" (symbol-name action)))
                                  (list declarations)))))
        (brelvane-check (eq code 0) "brelvane-cli runs: %s" (buffer-string))
        (buffer-string)))))

(defun brelvane-lines ()
  (split-string (buffer-substring-no-properties (point-min) (point-max)) "\n"))

(defun brelvane-line-position (line)
  "The buffer position where LINE (0-based) starts."
  (save-excursion (goto-char (point-min)) (forward-line line) (point)))

(defun brelvane-pick (title)
  "Runs Eglot's code action command on the region and picks TITLE."
  (cl-letf (((symbol-function 'completing-read)
             (lambda (_prompt collection &rest _)
               (brelvane-check (assoc title collection) "Eglot offers %s among %S"
                               title (mapcar #'car collection))
               title)))
    (let ((last-nonmenu-event 13))
      (eglot-code-actions (region-beginning) (region-end) nil t))))

(defun brelvane-run-case (separator action)
  (let* ((kind (if (equal separator "\r\n") "crlf" "lf"))
         (name (format "%s, %s" kind action))
         (folder (concat brelvane-folder kind "-" (symbol-name action) "/"))
         (path (concat folder "TSample.h")))
    (make-directory folder t)
    (brelvane-write-bytes path (brelvane-join brelvane-original separator))
    (with-current-buffer (find-file-noselect path)
      (brelvane-check (eq (coding-system-eol-type buffer-file-coding-system)
                          (if (equal separator "\r\n") 1 0))
                      "%s: Emacs reads the file's breaks" name)
      (apply #'eglot (eglot--guess-contact))
      (brelvane-check (eglot-current-server) "%s: Eglot manages the buffer" name)
      ;; Ranged changes: inside a line after the clef, and a new line.
      (goto-char (brelvane-line-position 5))
      (search-forward "Buf")
      (delete-region (match-beginning 0) (match-end 0))
      (insert "Buffer")
      (goto-char (brelvane-line-position 6))
      (insert "TList* Children;\n")
      (goto-char (point-min))
      (search-forward "Déclarations")
      (delete-region (match-beginning 0) (match-end 0))
      (insert "Membres")
      (eglot--signal-textDocument/didChange)
      (let* ((lines (brelvane-lines))
             (declarations (cl-subseq lines 3 8))
             (before (brelvane-join (cl-subseq lines 0 3) separator))
             (after (brelvane-join (butlast (nthcdr 8 lines)) separator)))
        (set-mark (brelvane-line-position 3))
        (goto-char (brelvane-line-position 8))
        (activate-mark)
        (brelvane-pick (alist-get action brelvane-titles))
        (save-buffer)
        (let ((saved (brelvane-read-bytes path))
              (expected (concat (encode-coding-string before 'utf-8)
                                (brelvane-cli-output declarations action separator)
                                (encode-coding-string after 'utf-8))))
          (brelvane-check (equal saved expected) "%s: saved file\n%s\nexpected\n%s"
                          name saved expected)))
      ;; A failing block: only the clean-up is offered.
      (erase-buffer)
      (insert "int Count;\nchar *\nint Size;\n")
      (eglot--signal-textDocument/didChange)
      (let ((titles (mapcar (lambda (action) (plist-get action :title))
                            (eglot-code-actions (point-min) (point-max)))))
        (brelvane-check (equal titles (list (alist-get 'cleaned brelvane-titles)))
                        "%s: a failing block offers only the clean-up, not %S" name titles))
      ;; The shutdown and exit of eglot-shutdown, without its kill of the
      ;; process right after, so that the exit code is the server's own.
      (let* ((server (eglot-current-server))
             (process (jsonrpc--process server)))
        (set-buffer-modified-p nil)
        (setf (eglot--shutdown-requested server) t)
        (jsonrpc-request server :shutdown nil)
        (jsonrpc-notify server :exit nil)
        (with-timeout (10 (brelvane-check nil "%s: the server ends" name))
          (while (process-live-p process) (accept-process-output nil 0.05)))
        (brelvane-check (eq (process-exit-status process) 0)
                        "%s: the server ends with 0, not %s" name (process-exit-status process)))
      (kill-buffer))))

(condition-case problem
    (dolist (separator '("\n" "\r\n"))
      (dolist (action '(builder standard cleaned))
        (brelvane-run-case separator action)))
  (error (brelvane-check nil "the script ran to its end: %S" problem)))
(message (if (zerop brelvane-failures) "all cases passed"
           (format "%d checks failed" brelvane-failures)))
(kill-emacs (if (zerop brelvane-failures) 0 1))
