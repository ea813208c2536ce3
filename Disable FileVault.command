#!/bin/zsh
sudo /usr/bin/fdesetup disable
echo
read -k 1 '?Press any key to close.'
